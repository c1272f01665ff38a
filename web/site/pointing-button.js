// The form's "Pointing and check" button for a phone, one tap from the
// form: a phone has neither Alt+Space nor an easy right-click, and the
// window menu's icon is small. Shown below a phone's width only (style.css).

/// Adds the button under the form's client area; press() opens the window.
export function addPointingButton(form, menuText, press) {
  const button = document.createElement('button');
  button.type = 'button';
  button.className = 'push pointing-button';
  // The menu's text without its access key and its dots.
  button.textContent = menuText.replace(/&(.)/g, '$1').replace(/\.\.\.$/, '');
  button.addEventListener('click', press);
  form.element.append(button);
  return button;
}
