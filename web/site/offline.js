// The page's side of the offline copy (sw.js): it says in the status line
// whether the copy is whole, or why not; it asks the browser to keep the
// copy through a shortage of space; and it announces a new version as soon
// as the worker holds it, which takes over only when the operator presses
// Reload, so that the page never runs on the files of two versions.

import { text } from './texts.js';

/// Where the browser allows a service worker (HTTPS, or this computer
/// itself), registers it and keeps the status line and the announcement
/// up to date. `bar` holds #offline-status and #update.
export async function keepOffline(bar) {
  // In the phone layout the windows start below the bar, however many
  // lines it takes (phone.css).
  const root = document.documentElement;
  new ResizeObserver(() => root.style.setProperty('--site-bar-height', `${bar.offsetHeight}px`))
    .observe(bar);
  const statusLine = bar.querySelector('#offline-status');
  const update = bar.querySelector('#update');
  const reload = update.querySelector('button');
  reload.textContent = text('reload');
  const say = (state, text) => {
    root.dataset.offline = state;
    if (statusLine.textContent !== text)
      statusLine.textContent = text;
  };
  const notReady = (why) => say('failed', text('offlineNotReady', why));

  // Enter and Space on Reload are the button's, not the form's.
  update.addEventListener('keydown', (e) => {
    if (e.key === 'Enter' || e.key === ' ')
      e.stopPropagation();
  });

  if (!('serviceWorker' in navigator)) {
    notReady(text('offlineNoWorker'));
    return;
  }
  if (!window.isSecureContext) {
    notReady(text('offlineNotHttps'));
    return;
  }
  const workers = navigator.serviceWorker;
  let hadController = workers.controller !== null;
  let takingOver = false;
  let registration = null;

  const announce = () => {
    root.dataset.update = 'ready';
    reload.hidden = false;
    const line = update.querySelector('span');
    const newVersion = text('newVersion');
    if (line.textContent !== newVersion)
      line.textContent = newVersion;
  };
  reload.addEventListener('click', () => {
    takingOver = true;
    if (registration?.waiting)
      registration.waiting.postMessage({ kind: 'take-over' });
    else
      location.reload(); // already in charge, taken over from another tab
  });
  workers.addEventListener('controllerchange', () => {
    if (takingOver)
      location.reload();
    else if (hadController)
      announce(); // another tab took the new version: this one runs the old
    hadController = true;
  });
  workers.addEventListener('message', (e) => {
    const ours = e.data?.scope === new URL('.', document.baseURI).href;
    if (ours && e.data.kind === 'offline-failed' && root.dataset.offline !== 'ready')
      notReady(e.data.reason);
  });

  let persisting = false;
  const check = async () => {
    const worker = registration.active;
    if (!worker)
      return;
    const answer = await new Promise((resolve) => {
      const channel = new MessageChannel();
      channel.port1.onmessage = (e) => resolve(e.data);
      setTimeout(() => resolve({ complete: false, reason: text('offlineNoAnswer') }), 60000);
      worker.postMessage({ kind: 'status' }, [channel.port2]);
    });
    if (!answer.complete) {
      notReady(answer.reason);
      return;
    }
    say('ready', text('offlineReady'));
    if (!persisting && navigator.storage?.persist) {
      persisting = true;
      const granted = await navigator.storage.persisted().then((p) => p || navigator.storage.persist())
        .catch(() => false);
      root.dataset.persisted = String(granted);
    }
  };
  const watch = (worker) => {
    if (!workers.controller)
      say('saving', text('offlineSaving'));
    let installed = false;
    worker.addEventListener('statechange', () => {
      if (worker.state === 'installed') {
        installed = true;
        if (workers.controller)
          announce();
      } else if (worker.state === 'activated') {
        check();
      } else if (worker.state === 'redundant' && !installed && !registration.active) {
        // The worker tells why in a message; this is for a refusal of the
        // browser's own.
        if (root.dataset.offline !== 'failed')
          notReady(text('offlineNotKept'));
      }
    });
  };

  try {
    registration = await workers.register('sw.js');
  } catch (error) {
    notReady(text('offlineRefused', error.message));
    return;
  }
  registration.addEventListener('updatefound', () => watch(registration.installing));
  if (registration.installing)
    watch(registration.installing);
  if (registration.waiting && workers.controller)
    announce();
  const active = registration.active;
  if (active?.state === 'activated')
    check();
  else if (active)
    active.addEventListener('statechange', () => active.state === 'activated' && check());
  // Each visit asks for a new version at once, rather than when the
  // browser gets round to it; a page left open for days asks again when it
  // is looked at. Offline the question fails, and nothing changes.
  if (active)
    registration.update().catch(() => {});
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'visible')
      registration.update().catch(() => {});
  });
}
