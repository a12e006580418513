export { formatListDate } from './formatListDate';
export { formatTimeAgo } from './formatTimeAgo';
export { russianPlural } from './russianPlural';
