import { Mark, type Node, type NodeType, type Schema } from '@tiptap/pm/model';

interface Frame {
  type: NodeType;
  attrs: Record<string, unknown> | null;
  content: Node[];
  /** Opened only because inline content arrived where blocks belong. */
  implicit: boolean;
}

/** Collects a document top-down, repairing the shapes the editor cannot hold. */
export class DocumentBuilder {
  readonly schema: Schema;
  marks: readonly Mark[] = Mark.none;
  private readonly stack: Frame[];

  constructor(schema: Schema) {
    this.schema = schema;
    this.stack = [{ type: schema.topNodeType, attrs: null, content: [], implicit: false }];
  }

  private get top(): Frame {
    const frame = this.stack.at(-1);
    if (!frame) throw new Error('the document was already finished');
    return frame;
  }

  /** The type of the innermost open node. */
  get current(): NodeType {
    return this.top.type;
  }

  open(type: NodeType, attrs: Record<string, unknown> | null = null): void {
    if (this.top.implicit) this.close();
    this.stack.push({ type, attrs, content: [], implicit: false });
  }

  /** Starts collecting list items, whose list is chosen only once all of them are known. */
  openItems(): void {
    this.open(this.schema.topNodeType);
  }

  closeItems(): Node[] {
    const frame = this.stack.pop();
    if (!frame) throw new Error('the document was already finished');
    return frame.content;
  }

  /** Closes the innermost node, and a paragraph opened on its behalf first. */
  close(): Node {
    if (this.top.implicit && this.stack.length > 2) this.closeFrame();
    return this.closeFrame();
  }

  /** Whether a node of this type is open anywhere on the stack. */
  isOpen(type: NodeType): boolean {
    return this.stack.some((frame) => frame.type === type);
  }

  add(node: Node): void {
    if (this.top.implicit && !node.isInline) this.close();
    this.top.content.push(node);
  }

  openMark(mark: Mark): void {
    this.marks = mark.addToSet(this.marks);
  }

  closeMark(type: Mark['type']): void {
    this.marks = type.removeFromSet(this.marks);
  }

  hasMark(type: Mark['type']): boolean {
    return type.isInSet(this.marks) !== undefined;
  }

  text(text: string): void {
    if (text === '') return;
    const frame = this.inlineFrame();
    const code = frame.type.spec.code === true;
    const marks = code ? Mark.none : this.marks;
    // Outside a code block a line break is only a space, as a soft break reads.
    if (!code) text = text.replace(/\n/g, ' ');
    const last = frame.content.at(-1);
    if (last?.isText && Mark.sameSet(last.marks, marks)) {
      frame.content[frame.content.length - 1] = this.schema.text((last.text ?? '') + text, marks);
      return;
    }
    frame.content.push(this.schema.text(text, marks));
  }

  inline(type: NodeType, attrs: Record<string, unknown> | null = null): void {
    this.inlineFrame().content.push(type.create(attrs, null, type.allowedMarks(this.marks)));
  }

  finish(): Node {
    while (this.stack.length > 1) this.close();
    return this.closeFrame();
  }

  private inlineFrame(): Frame {
    if (!this.top.type.inlineContent) {
      this.stack.push({
        type: this.schema.nodes.paragraph as NodeType,
        attrs: null,
        content: [],
        implicit: true,
      });
    }
    return this.top;
  }

  private closeFrame(): Node {
    const frame = this.stack.pop();
    if (!frame) throw new Error('the document was already finished');
    const node = frame.type.createChecked(frame.attrs, this.repair(frame));
    this.stack.at(-1)?.content.push(node);
    return node;
  }

  // Items start with a paragraph, quotes hold a block and the document ends with a paragraph,
  // whatever the source held.
  private repair({ type, content }: Frame): Node[] {
    const paragraph = this.schema.nodes.paragraph as NodeType;
    const { nodes } = this.schema;
    if ((type === nodes.listItem || type === nodes.taskItem) && content[0]?.type !== paragraph) {
      return [paragraph.create(), ...content];
    }
    if (type === nodes.blockquote && content.length === 0) return [paragraph.create()];
    if (type === this.schema.topNodeType && content.at(-1)?.type !== paragraph) {
      return [...content, paragraph.create()];
    }
    return content;
  }
}
