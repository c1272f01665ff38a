// The page's sentences, from the program's one catalogue (ui/model/
// Messages.h), which the form core's description carries by name: the page
// words nothing of its own. A built page has the description in itself and
// so the sentences from its first moment; otherwise main.js hands them over
// from the core before the form is built.

let catalogue = null;

/// The catalogue as the core describes it, {name: text}.
export function useTexts(messages) {
  catalogue = messages;
}

/// Whether the sentences are at hand yet.
export function hasTexts() {
  return textsAtHand() !== null;
}

function textsAtHand() {
  if (!catalogue && typeof document === 'object') {
    const inline = document.getElementById('ostraven-form-description');
    if (inline)
      catalogue = JSON.parse(inline.textContent).messages ?? null;
  }
  return catalogue;
}

/// The sentence of that name, each %1 to %3 replaced by first, second and
/// third in one pass, as the C++ FillMessageList does; an unknown name is a
/// fault of the page, and throws.
export function text(name, first = '', second = '', third = '') {
  const template = textsAtHand()?.[name];
  if (typeof template !== 'string')
    throw new Error(`the catalogue has no sentence named ${name}`);
  const values = [String(first), String(second), String(third)];
  return template.replace(/%([1-3])/g, (_, n) => values[n - 1]);
}
