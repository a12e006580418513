import './assets';
import { startApp } from './shell';

const container = document.getElementById('root');
if (!container) throw new Error('В документе нет элемента #root');
void startApp(container);
