import { Moon, Sun } from 'lucide-react';
import { IconButton, useUiState } from '../../shared';

/** Shows the theme a click switches to, not the current one. */
export function ThemeButton() {
  const theme = useUiState((state) => state.theme);
  const toggleTheme = useUiState((state) => state.toggleTheme);
  const Icon = theme === 'dark' ? Sun : Moon;
  return (
    <IconButton label={theme === 'dark' ? 'Светлая тема' : 'Тёмная тема'} onClick={toggleTheme}>
      <Icon size={20} aria-hidden />
    </IconButton>
  );
}
