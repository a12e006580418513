declare module 'commonmark-spec' {
  export interface Example {
    markdown: string;
    html: string;
    section: string;
    number: number;
  }
  /** The published CommonMark examples, tabs shown as "→". */
  export const tests: Example[];
}
