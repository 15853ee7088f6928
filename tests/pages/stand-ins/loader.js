// What both map loaders do once their script has run: call back the page's
// function named in the "callback" parameter of their own script address.
window.__standInLoad = (record) => {
  // Read while the loader script is still the one running.
  const url = new URL(document.currentScript.src);
  record.loader = {
    url: url.href,
    params: Object.fromEntries(url.searchParams),
  };
  const name = url.searchParams.get('callback');
  // The real services fetch further modules before they call back, so the
  // page's own scripts have been parsed by then; a stand-in served at once
  // from memory waits for the end of parsing to do the same.
  const afterParsing = (run) => {
    if (document.readyState === 'loading') {
      document.addEventListener('DOMContentLoaded', () => setTimeout(run, 0));
    } else {
      setTimeout(run, 0);
    }
  };
  afterParsing(() => {
    const callback = window[name];
    if (typeof callback !== 'function') {
      record.failed = `no callback ${name}`;
      throw new Error(`The page has no function ${name} to call back`);
    }
    try {
      callback();
      record.drawn = true;
    } catch (error) {
      record.failed = String(error);
      throw error;
    }
  });
};

// A namespace of named constants that throws on a name the service does not
// have, where the real one would quietly give undefined.
window.__standInEnum = (namespace, values) =>
  new Proxy(Object.freeze({ ...values }), {
    get(target, name) {
      if (typeof name === 'symbol' || name in target) return target[name];
      throw new TypeError(`${namespace}.${String(name)} does not exist`);
    },
  });
