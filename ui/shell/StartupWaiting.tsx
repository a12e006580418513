/** Shown while opening the database takes long, as when a new version rebuilds an index once. */
export function StartupWaiting() {
  return (
    <div className="startup-waiting" role="status">
      Подготовка базы данных…
    </div>
  );
}
