import { InputRule, mergeAttributes, Node } from '@tiptap/core';
import { WIKI_LINK_AT_END } from './markdown/wikiLinkGrammar';

export const WIKI_LINK_CLASS = 'nv-wikilink';

/** A link to another note by its title, edited as one unit. */
export const WikiLink = Node.create({
  name: 'wikiLink',
  group: 'inline',
  inline: true,
  atom: true,
  selectable: true,
  marks: 'bold italic strike underline',

  addAttributes() {
    return {
      title: {
        default: '',
        parseHTML: (element) => element.getAttribute('data-title') ?? '',
        renderHTML: (attributes: { title: string }) => ({ 'data-title': attributes.title }),
      },
    };
  },

  parseHTML() {
    return [{ tag: 'span[data-wiki-link]' }];
  },

  renderHTML({ node, HTMLAttributes }) {
    const title = String(node.attrs.title);
    return ['span', mergeAttributes({ 'data-wiki-link': '', class: WIKI_LINK_CLASS }, HTMLAttributes), title];
  },

  renderText({ node }) {
    return `[[${String(node.attrs.title)}]]`;
  },

  addInputRules() {
    return [
      new InputRule({
        find: WIKI_LINK_AT_END,
        // A blank title changes nothing, which leaves the typed text as it is.
        handler: ({ state, range, match }) => {
          const title = match[1]?.trim();
          if (title) state.tr.replaceWith(range.from, range.to, this.type.create({ title }));
        },
      }),
    ];
  },
});
