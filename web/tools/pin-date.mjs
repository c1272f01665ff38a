// The page's clock held at noon UTC on 2026-06-01, the magnetic model's
// date and the Sun's time in the Pointing window's pictures and tests:
//   await context.addInitScript(pinDate);
export const kPinnedDate = '2026-06-01';

export function pinDate() {
  const fixed = Date.UTC(2026, 5, 1, 12);
  const RealDate = Date;
  globalThis.Date = class extends RealDate {
    constructor(...args) {
      if (args.length)
        super(...args);
      else
        super(fixed);
    }
    static now() {
      return fixed;
    }
  };
}
