import { useEffect } from 'react';
import { useUiState } from '../uiState';

/** Mounted once at the root; keeps the palette attribute in step with the stored theme. */
export function ThemeFollower() {
  const theme = useUiState((state) => state.theme);
  useEffect(() => {
    document.documentElement.dataset.theme = theme;
  }, [theme]);
  return null;
}
