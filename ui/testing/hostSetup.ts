import { inject } from 'vitest';
import { configureHostTransport } from '../data';

configureHostTransport({ baseUrl: inject('hostBaseUrl'), token: inject('hostToken') });
