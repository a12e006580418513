import { useId, type ReactNode } from 'react';

/** A titled block of the page's side column, with an optional action at the right of its title. */
export function TodayPanel({
  title,
  action,
  tone,
  children,
}: {
  title: ReactNode;
  action?: ReactNode;
  /** "alert" draws the title in the accent colour. */
  tone?: 'alert';
  children: ReactNode;
}) {
  const titleId = useId();
  return (
    <section className="today-panel" aria-labelledby={titleId}>
      <div className="today-panel-header">
        <h2 id={titleId} className={tone === 'alert' ? 'today-panel-title is-alert' : 'today-panel-title'}>
          {title}
        </h2>
        {action}
      </div>
      {children}
    </section>
  );
}
