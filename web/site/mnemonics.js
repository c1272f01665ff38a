// Texts with access keys, as templates and menus write them: "&About"
// shows A underlined and chooses with A; "&&" is "&".

/// A text with its access key: "&About" shows A underlined; "&&" is "&".
export function appendMnemonic(parent, text, prefix = true) {
  if (!prefix) {
    parent.append(text);
    return;
  }
  let plain = '';
  for (let i = 0; i < text.length; ++i) {
    const c = text[i];
    if (c === '&' && i + 1 < text.length) {
      ++i;
      if (text[i] !== '&') {
        parent.append(plain);
        plain = '';
        const u = document.createElement('u');
        u.textContent = text[i];
        parent.append(u);
        continue;
      }
    }
    plain += c;
  }
  parent.append(plain);
}

export function accessKeyOf(text) {
  const m = /&([^&])/.exec(text.replace(/&&/g, ''));
  return m ? m[1].toLowerCase() : null;
}

/// A menu entry's text without the shortcut that follows its tab.
export function withoutShortcut(text) {
  return text.split('\t')[0];
}
