import { segmentPatch, segmentsSpell, textPatch } from '../../data';
import { patchBoardText, type StoredBoardText } from '../boardRepository';

/** What the row holds as far as this page knows: the text as read, or the segments it wrote. */
type Known =
  { updatedAt: number; text: string; segments?: never } | { updatedAt: number; segments: readonly string[] };

export interface DrawingWrites {
  /** Stores the scene that `segments` join to, sending only the stretch that changed. */
  write(segments: readonly string[]): Promise<void>;
  /**
   * Offers the segments of the scene as opened: when they spell the text that was read, the first
   * save compares segments too, instead of joining and comparing megabytes of text.
   */
  adopt(segments: readonly string[]): void;
}

/**
 * The writes of one opened drawing, made against what the row held when it was read. Nothing is
 * written once the board turns out deleted.
 */
export function drawingWrites(boardId: string, read: StoredBoardText): DrawingWrites {
  let known: Known | null = { updatedAt: read.updatedAt, text: read.text };
  return {
    async write(segments) {
      if (known === null) return;
      const patch =
        known.segments === undefined
          ? textPatch(known.text, segments.join(''))
          : segmentPatch(known.segments, segments);
      const updatedAt = await patchBoardText(boardId, known.updatedAt, patch, () => segments.join(''));
      known = updatedAt === null ? null : { updatedAt, segments };
    },
    adopt(segments) {
      if (known?.segments !== undefined || known === null) return;
      if (segmentsSpell(segments, known.text)) known = { updatedAt: known.updatedAt, segments };
    },
  };
}
