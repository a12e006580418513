import { Check, type LucideIcon } from 'lucide-react';
import { useCallback, useLayoutEffect, useRef, useState, type KeyboardEvent, type ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { placeMenu, type MenuAlign } from './menuPlacement';
import '../layers.css';
import './menus.css';

export interface MenuItem {
  label: string;
  icon?: LucideIcon;
  danger?: boolean;
  /** Set on any item, it turns the whole menu into a single-choice list. */
  checked?: boolean;
  indent?: number;
  onSelect: () => void;
}

export interface DropdownMenuProps {
  /** Renders the element that opens the menu; calling `open` while the menu is shown closes it. */
  trigger: (open: () => void) => ReactNode;
  items: readonly MenuItem[];
  align?: MenuAlign;
  width?: number;
}

const DEFAULT_WIDTH = 220;
const ITEM_INDENT = 16;

export function DropdownMenu({ trigger, items, align = 'end', width = DEFAULT_WIDTH }: DropdownMenuProps) {
  const [anchor, setAnchor] = useState<HTMLSpanElement | null>(null);
  const [triggerRect, setTriggerRect] = useState<DOMRect | null>(null);
  const close = useCallback(() => {
    setTriggerRect(null);
  }, []);

  const open = () => {
    if (triggerRect) {
      close();
      return;
    }
    if (anchor) setTriggerRect((anchor.firstElementChild ?? anchor).getBoundingClientRect());
  };

  return (
    <>
      <span ref={setAnchor} className="menu-anchor">
        {trigger(open)}
      </span>
      {triggerRect && anchor
        ? createPortal(
            <MenuPanel
              anchor={anchor}
              triggerRect={triggerRect}
              items={items}
              align={align}
              width={width}
              onClose={close}
            />,
            document.body,
          )
        : null}
    </>
  );
}

function MenuPanel(props: {
  anchor: HTMLElement;
  triggerRect: DOMRect;
  items: readonly MenuItem[];
  align: MenuAlign;
  width: number;
  onClose: () => void;
}) {
  const { anchor, triggerRect, items, align, width, onClose } = props;
  const panelRef = useRef<HTMLDivElement>(null);
  const singleChoice = items.some((item) => item.checked !== undefined);

  const closeAndRefocus = useCallback(() => {
    onClose();
    // The panel's items held the focus; without this it would fall to the page body.
    anchor.querySelector<HTMLElement>('button, a[href], input, [tabindex]')?.focus();
  }, [anchor, onClose]);

  useLayoutEffect(() => {
    const panel = panelRef.current;
    if (!panel) return;
    // Placed once its height is known, before the first paint, so it never shows below and then jumps.
    const { left, top } = placeMenu(triggerRect, { width, height: panel.offsetHeight }, align, {
      width: window.innerWidth,
      height: window.innerHeight,
    });
    panel.style.left = `${left}px`;
    panel.style.top = `${top}px`;
    const items = menuItemsOf(panel);
    (items.find((item) => item.getAttribute('aria-checked') === 'true') ?? items[0])?.focus();
  }, [triggerRect, width, align]);

  useLayoutEffect(() => {
    const onPress = (event: MouseEvent) => {
      const target = event.target as Node;
      // Presses on the trigger are left to its own click, which toggles the menu.
      if (!panelRef.current?.contains(target) && !anchor.contains(target)) onClose();
    };
    const onKeyDown = (event: globalThis.KeyboardEvent) => {
      if (event.key !== 'Escape') return;
      // Captured before a dialog around the trigger sees it: Escape closes the menu, not the dialog.
      event.stopPropagation();
      event.preventDefault();
      closeAndRefocus();
    };
    const onResize = () => {
      onClose();
    };
    document.addEventListener('mousedown', onPress, true);
    document.addEventListener('keydown', onKeyDown, true);
    window.addEventListener('resize', onResize);
    return () => {
      document.removeEventListener('mousedown', onPress, true);
      document.removeEventListener('keydown', onKeyDown, true);
      window.removeEventListener('resize', onResize);
    };
  }, [anchor, onClose, closeAndRefocus]);

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    const panel = panelRef.current;
    if (!panel) return;
    const items = menuItemsOf(panel);
    const at = items.indexOf(document.activeElement as HTMLButtonElement);
    const next: Record<string, number> = {
      ArrowDown: (at + 1) % items.length,
      ArrowUp: (at - 1 + items.length) % items.length,
      Home: 0,
      End: items.length - 1,
    };
    const index = next[event.key];
    if (index === undefined) return;
    event.preventDefault();
    items[index]?.focus();
  };

  return (
    <div ref={panelRef} className="menu-panel" role="menu" style={{ width }} onKeyDown={onKeyDown}>
      {items.map((item, index) => (
        <button
          // Labels can repeat (two folders of one name), the position cannot.
          key={index}
          type="button"
          tabIndex={-1}
          role={singleChoice ? 'menuitemradio' : 'menuitem'}
          aria-checked={singleChoice ? item.checked === true : undefined}
          className={item.danger ? 'menu-item menu-item-danger' : 'menu-item'}
          style={{ paddingLeft: ITEM_INDENT + ITEM_INDENT * (item.indent ?? 0) }}
          onClick={() => {
            closeAndRefocus();
            item.onSelect();
          }}
        >
          {singleChoice ? (
            <span className="menu-check">{item.checked ? <Check size={16} aria-hidden="true" /> : null}</span>
          ) : null}
          {item.icon ? <item.icon size={20} aria-hidden="true" className="menu-icon" /> : null}
          <span className="menu-label">{item.label}</span>
        </button>
      ))}
    </div>
  );
}

function menuItemsOf(panel: HTMLElement): HTMLButtonElement[] {
  return [...panel.querySelectorAll<HTMLButtonElement>('.menu-item')];
}
