import { startTransition, useEffect, useRef, useState } from 'react';
import type { Tag } from '../notes';
import { scrollParentOf } from '../shared';
import { CredentialCard } from './CredentialCard';
import type { Credential, CredentialIssues } from './credentials';
import './vault.css';

/**
 * Cards drawn at first and added each time the end of the grid comes near the view: about a
 * screenful, so the frame that shows an unlocked vault stays short (twice as many held it for
 * 50 ms on a small machine); the next batch follows in the frames after.
 */
export const CARDS_PER_BATCH = 12;

/**
 * The cards of the shown credentials. A thousand cards drawn at once would hold the page for seconds
 * after an unlock, so they come in batches as the user scrolls towards the end.
 */
export function CredentialGrid(props: {
  credentials: readonly Credential[];
  issues: ReadonlyMap<string, CredentialIssues>;
  tagsById: ReadonlyMap<string, Tag>;
  onOpen: (credential: Credential) => void;
}) {
  const { credentials, issues, tagsById, onOpen } = props;
  const [limit, setLimit] = useState(CARDS_PER_BATCH);
  const sentinel = useRef<HTMLDivElement>(null);
  const hasMore = credentials.length > limit;

  useEffect(() => {
    const target = sentinel.current;
    if (!target || !hasMore) return;
    const observer = new IntersectionObserver(
      (entries) => {
        if (!entries.some((entry) => entry.isIntersecting)) return;
        // As a transition the batch is drawn a card at a time between frames, not in one long task.
        startTransition(() => {
          setLimit((current) => current + CARDS_PER_BATCH);
        });
      },
      { root: scrollParentOf(target), rootMargin: '600px 0px' },
    );
    observer.observe(target);
    return () => {
      observer.disconnect();
    };
  }, [hasMore, limit]);

  return (
    <>
      <div className="credential-grid">
        {credentials.slice(0, limit).map((credential) => (
          <CredentialCard
            key={credential.id}
            credential={credential}
            issues={issues.get(credential.id)}
            tagsById={tagsById}
            onOpen={() => {
              onOpen(credential);
            }}
          />
        ))}
      </div>
      {hasMore ? <div ref={sentinel} className="credential-grid-more" aria-hidden="true" /> : null}
    </>
  );
}
