import { Brain, Menu } from 'lucide-react';
import { Link } from 'react-router';
import { IconButton, useUiState } from '../../shared';
import { CreateMenu } from './CreateMenu';
import { SearchTrigger } from '../../search';
import { ThemeButton } from './ThemeButton';

export function AppHeader() {
  const toggleSidebar = useUiState((state) => state.toggleSidebar);
  return (
    <header className="app-header">
      <div className="app-header-start">
        <IconButton label="Меню" onClick={toggleSidebar}>
          <Menu size={20} aria-hidden />
        </IconButton>
        <Link to="/today" className="app-brand">
          <span className="app-mark" aria-hidden>
            <Brain size={18} />
          </span>
          <span className="app-name">Noctavo</span>
        </Link>
      </div>
      <div className="app-header-centre">
        <SearchTrigger />
      </div>
      <div className="app-header-end">
        <CreateMenu />
        <ThemeButton />
      </div>
    </header>
  );
}
