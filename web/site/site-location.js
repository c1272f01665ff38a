// "Use my location" in the phone layout's site group: the device's position
// as the form's site, asked for only when pressed.
import { LocationError, accuracySentence, requestPosition, siteEntries } from './location.js';
import { text } from './texts.js';

const kCommand = 'use-location';

/// Adds the button and its status line to the input form, after the site's
/// longitude; `writeForm` puts texts and choices into the form's controls.
export function addLocationRow(form, N, writeForm) {
  const row = document.createElement('div');
  row.className = 'location';
  const button = document.createElement('button');
  button.type = 'button';
  button.className = 'push';
  button.textContent = text('useLocation');
  const status = document.createElement('p');
  status.className = 'location-status';
  status.setAttribute('role', 'status');
  row.append(button, status);
  form.addPhoneRow({ id: kCommand, after: N.IDC_SITE_WEST, element: row, focusTarget: button });

  let asking = false;
  form.phoneCommand = async (id) => {
    if (id !== kCommand || asking)
      return;
    asking = true;
    button.setAttribute('aria-busy', 'true');
    status.textContent = text('findingLocation');
    form.manager.layout();
    try {
      const position = await requestPosition();
      writeForm(siteEntries(N, position));
      status.textContent = accuracySentence(position);
    } catch (error) {
      if (!(error instanceof LocationError))
        throw error;
      status.textContent = error.message;
    } finally {
      asking = false;
      button.removeAttribute('aria-busy');
      form.manager.layout();
    }
  };
}
