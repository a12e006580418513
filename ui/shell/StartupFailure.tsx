export function StartupFailure({ error }: { error: unknown }) {
  return (
    <div className="startup-failure" role="alert">
      <h1>Не удалось открыть базу данных</h1>
      <pre>{String(error)}</pre>
    </div>
  );
}
