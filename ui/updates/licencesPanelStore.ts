import { create } from 'zustand';

export const useLicencesPanelStore = create<{ open: boolean }>(() => ({ open: false }));

export function openLicencesPanel(): void {
  useLicencesPanelStore.setState({ open: true });
}

export function closeLicencesPanel(): void {
  useLicencesPanelStore.setState({ open: false });
}
