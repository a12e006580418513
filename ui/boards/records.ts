export type BoardKind = 'kanban' | 'drawing' | 'diagram';

/** A row of the board list; the saved scene is left out, only the drawing editors read it. */
export interface Board {
  id: string;
  kind: BoardKind;
  title: string;
  tagIds: string[];
  createdAt: number;
  updatedAt: number;
}
