/** Release notes as written: "### " lines become sub-headings, every other line is kept as it is. */
export function NotesBox({ text }: { text: string }) {
  return (
    <div className="update-notes" data-testid="update-notes">
      {text.split('\n').map((line, index) =>
        line.startsWith('### ') ? (
          <div key={index} className="update-notes-heading">
            {line.slice(4)}
          </div>
        ) : (
          <div key={index}>{line === '' ? '\u00a0' : line}</div>
        ),
      )}
    </div>
  );
}
