import { create } from 'zustand';

/** Whether the global search overlay is shown; opened by the header field and Ctrl+K. */
export interface SearchStore {
  isOpen: boolean;
  open: () => void;
  close: () => void;
}

export const useSearchStore = create<SearchStore>()((set) => ({
  isOpen: false,
  open: () => {
    set({ isOpen: true });
  },
  close: () => {
    set({ isOpen: false });
  },
}));
