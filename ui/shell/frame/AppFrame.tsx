import { useEffect } from 'react';
import { Outlet } from 'react-router';
import '../../assets/styles/frame.css';
import { EventEditorHost, NoteCalendarPanel } from '../../calendar';
import {
  DragImage,
  NoteCalendarPanelContext,
  NotesDragContext,
  preloadNoteEditor,
  type NoteCalendarPanelProps,
  useNotesStore,
} from '../../notes';
import { DialogHost, FolderPickerHost } from '../overlays';
import { useUiState } from '../../shared';
import { AppHeader } from './AppHeader';
import { afterFirstFrame, reportFirstFrame } from './firstFrame';
import { SearchDialog, useSearchShortcut } from '../../search';
import { LicencesPanel, UpdateNotices } from '../../updates';
import { CompactSidebar, ExpandedSidebar } from './Sidebar';

function LiveFolderPicker() {
  const folders = useNotesStore((state) => state.folders);
  return <FolderPickerHost folders={folders} />;
}

function renderNoteCalendarPanel(props: NoteCalendarPanelProps) {
  return <NoteCalendarPanel {...props} />;
}

export function AppFrame() {
  const sidebarExpanded = useUiState((state) => state.sidebarExpanded);
  useSearchShortcut();
  useEffect(() => {
    reportFirstFrame();
    afterFirstFrame(preloadNoteEditor);
  }, []);

  return (
    <div className="app-frame" data-testid="app-root">
      <NotesDragContext>
        <AppHeader />
        <div className="app-body">
          {sidebarExpanded ? <ExpandedSidebar /> : <CompactSidebar />}
          <main className="app-content">
            <NoteCalendarPanelContext value={renderNoteCalendarPanel}>
              <Outlet />
            </NoteCalendarPanelContext>
          </main>
        </div>
      </NotesDragContext>
      {/*
        Overlays share one stacking level and stack by mount order: drag image, search, folder picker,
        event editor, update notices, licences panel, and the dialog host last, so that a confirmation
        asked from inside any of them is drawn above it.
      */}
      <DragImage />
      <SearchDialog />
      <LiveFolderPicker />
      <EventEditorHost />
      <UpdateNotices />
      <LicencesPanel />
      <DialogHost />
    </div>
  );
}
