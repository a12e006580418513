declare module 'commonmark-spec' {
  export interface Example {
    markdown: string;
    html: string;
    section: string;
    number: number;
  }
  /** The examples of the CommonMark specification, tabs shown as "→". */
  export const tests: Example[];
}
