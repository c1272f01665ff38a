// Ostraven's web form: the input form, the Solution window, the Pointing
// window, the window that calibrates from more satellites and the About window, laid out from the desktop's templates
// (templates.json) and run by the same C++ core (core.js, WebAssembly), which reads and checks the
// entries, solves and words every message.
import { loadCore, loadPointingCore } from './core.js';
import { DialogManager } from './dialog-manager.js';
import { DialogWindow } from './dialog-window.js';
import { keepOffline } from './offline.js';
import { addLocationRow } from './site-location.js';
import { addPointingButton } from './pointing-button.js';
import { hasTexts, text, useTexts } from './texts.js';

const screen = document.getElementById('screen');

function fail(error) {
  const p = document.createElement('p');
  p.className = 'failure';
  p.setAttribute('role', 'alert');
  // Without the core's catalogue (a page that does not carry it, on a
  // browser that cannot run the core) the browser's own words alone.
  const why = String(error.message ?? error);
  p.textContent = hasTexts() ? text('startFailed', why) : why;
  screen.replaceChildren(p);
  document.documentElement.dataset.state = 'failed';
}

async function start() {
  performance.mark('ostraven-start');
  // The core first (a built page compiles it at once, core.js); it is
  // awaited only once the form is built.
  const loadingCore = loadCore();
  loadingCore.catch(() => {}); // a failure is told where it is awaited
  // The built page carries the templates itself.
  const inline = document.getElementById('ostraven-templates');
  const resources = inline ? JSON.parse(inline.textContent) : await fetch('templates.json').then((r) => {
    if (!r.ok)
      throw new Error(`templates.json: ${r.status}`);
    return r.json();
  });
  let core = null;
  // A page that does not carry the core's description has its sentences
  // only from the core, and the windows need them as they are built.
  if (!hasTexts())
    useTexts((await loadingCore).messages);
  const N = resources.numbers;
  const template = (id) => resources.windows[String(id)];
  const helpFailure = resources.strings[String(N.AFX_IDP_FAILED_TO_LAUNCH_HELP)];

  const manager = new DialogManager(screen, {
    programTitle: resources.programTitle,
    systemCommands: resources.systemCommands,
    // F1 opens the operator's manual at the topic of the window in use, in
    // a tab of its own, so that the form keeps its entries.
    onHelp: (win) => {
      const topic = resources.helpTopicBase + (win?.templateId ?? 0);
      const url = new URL(`help/index.html#topic-${topic}`, document.baseURI);
      const tab = window.open(url.href, '_blank');
      if (tab)
        tab.opener = null;
      else
        manager.showMessage(helpFailure);
    },
  });

  // -- the input form ----------------------------------------------------------
  const formTemplate = template(N.IDD_CAL_FORM);
  const form = new DialogWindow(manager, N.IDD_CAL_FORM, formTemplate, {
    modal: false,
    onCommand: (id) => {
      if (id === N.IDC_CALCULATE)
        calculate();
      else
        form.phoneCommand?.(id);
    },
    // A page cannot close its tab, and the desktop's Escape would end the
    // program; here it leaves the form as it is, entries and all.
    onCancel: () => {},
  });
  const boxes = form.controls.filter((c) => c.item.kind === 'edit');
  const groups = form.controls.filter((c) => c.run && c.run.first === c.item.id);

  const readForm = () => {
    const texts = {};
    for (const c of boxes)
      texts[c.item.id] = c.focusTarget.value;
    const choices = {};
    for (const g of groups) {
      const inputs = g.run.items.map((i) => form.control(i.id).input);
      // The last checked button wins; none checked reads as -1.
      choices[g.item.id] = inputs.reduce((v, input, i) => (input.checked ? i : v), -1);
    }
    return { texts, choices };
  };

  const writeForm = ({ texts, choices }) => {
    for (const c of boxes) {
      const text = texts[c.item.id];
      // Only what changed, so an unchanged box keeps its caret.
      if (text !== undefined && c.focusTarget.value !== text)
        c.focusTarget.value = text;
    }
    for (const g of groups) {
      const choice = choices[g.item.id];
      if (choice === undefined)
        continue;
      g.run.items.forEach((i, index) => {
        form.control(i.id).input.checked = index === choice;
      });
    }
  };

  addLocationRow(form, N, writeForm);

  // The form's window menu, as the desktop's: the Pointing window's entry,
  // then a separator and the About entry, last.
  const pointingText = resources.strings[String(N.IDS_POINTING_MENU)];
  if (form.systemMenu && pointingText) {
    form.appendMenu({ separator: true });
    form.appendMenu({ id: N.IDM_POINTING, text: pointingText });
  }
  const fitText = resources.strings[String(N.IDS_FIT_MENU)];
  if (form.systemMenu && fitText)
    form.appendMenu({ id: N.IDM_FIT, text: fitText });
  const aboutText = resources.strings[String(N.IDS_ABOUT_MENU)];
  if (form.systemMenu && aboutText) {
    form.appendMenu({ separator: true });
    form.appendMenu({ id: N.IDM_ABOUT, text: aboutText });
  }
  form.onSysCommand = (id) => {
    if ((id & 0xFFF0) === N.IDM_ABOUT)
      runAbout();
    else if ((id & 0xFFF0) === N.IDM_POINTING)
      runPointing();
    else if ((id & 0xFFF0) === N.IDM_FIT)
      runFit();
  };
  if (pointingText)
    addPointingButton(form, pointingText, () => runPointing());

  let busy = false;
  async function calculate() {
    if (busy)
      return;
    busy = true;
    try {
      // The form model's step, done in its order: the message, the write
      // back, the Solution window, then the focus.
      const step = core.calculate(readForm());
      if (step.message)
        await manager.showMessage(step.message);
      if (step.texts)
        writeForm(step);
      if (step.solution)
        await runSolution(step);
      const box = form.item(step.focusId);
      box.focus();
      if (step.select)
        box.select();
    } finally {
      busy = false;
    }
  }

  // -- the Solution window -----------------------------------------------------
  function runSolution({ solution: shown, resultChars }) {
    const solution = new DialogWindow(manager, N.IDD_SOLUTION, template(N.IDD_SOLUTION), {
      modal: true,
      onCommand: (id) => {
        if (id === N.IDCANCEL)
          solution.close();
      },
      onCancel: () => solution.close(),
    });
    solution.show(shown, resultChars);
    const running = manager.runModal(solution);
    for (const { id } of shown) {
      if (id !== 0)
        shrinkToFit(solution, solution.item(id));
    }
    return running;
  }

  // -- the Pointing window -----------------------------------------------------
  // Loaded at its first use, with the pointing core and its magnetic
  // model: the form opens without them.
  let pointing = null;
  async function runPointing() {
    if (busy)
      return;
    if (!pointing) {
      let loaded;
      try {
        loaded = await Promise.all([import('./pointing-window.js'), loadPointingCore()]);
      } catch (error) {
        // Only where the site is neither reachable nor kept offline; the
        // next opening tries again.
        console.error(error);
        await manager.showMessage(text('pointingNotLoaded'));
        return;
      }
      const [{ PointingWindow }, pointingCore] = loaded;
      pointing ??= new PointingWindow({
        manager, core: pointingCore, resources, form, readForm, writeForm, DialogWindow,
      });
    }
    await pointing.open();
  }

  // -- the window "Calibrate from more satellites..." -------------------------
  // Loaded at its first use, with the pointing core, which holds the fit.
  let fit = null;
  async function runFit() {
    if (busy)
      return;
    if (!fit) {
      let loaded;
      try {
        loaded = await Promise.all([import('./fit-window.js'), loadPointingCore()]);
      } catch (error) {
        console.error(error);
        await manager.showMessage(text('pointingNotLoaded'));
        return;
      }
      const [{ FitWindow }, pointingCore] = loaded;
      fit ??= new FitWindow({ manager, core: pointingCore, resources, form, readForm, DialogWindow });
    }
    await fit.open();
  }

  // -- the About window --------------------------------------------------------
  let aboutOpen = false;
  async function runAbout() {
    if (aboutOpen)
      return;
    aboutOpen = true;
    const about = new DialogWindow(manager, N.IDD_ABOUT, template(N.IDD_ABOUT), {
      modal: true,
      onCommand: () => about.close(),
      onCancel: () => about.close(),
    });
    await manager.runModal(about);
    aboutOpen = false;
  }

  // -- opening -----------------------------------------------------------------
  performance.mark('ostraven-built');
  core = await loadingCore;
  performance.mark('ostraven-core');
  // Its texts before it is laid out, which they then need not be again.
  writeForm(core.initialForm());
  manager.setMain(form);
  form.focusFirstTabStop();
  document.documentElement.dataset.state = 'ready';
  performance.mark('ostraven-ready');
  document.documentElement.dataset.version = core.version;
}

/// A long result (up to eleven characters) shows whole in a smaller font,
/// down to 5 points.
function shrinkToFit(win, box) {
  const width = win.innerTextWidth(box);
  const context = document.createElement('canvas').getContext('2d');
  const fits = () => {
    context.font = getComputedStyle(box).font;
    return context.measureText(box.value).width <= width;
  };
  let px = parseFloat(getComputedStyle(box).fontSize);
  const smallest = 5 * 96 / 72;
  while (!fits() && px > smallest) {
    px = Math.max(smallest, px - 1 / 3);
    box.style.fontSize = `${px}px`;
  }
}

// Every file of the site kept for offline use, once the form is up.
start().catch(fail).finally(() => hasTexts() && keepOffline(document.getElementById('site-bar')));
