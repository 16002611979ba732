// The page's first step. Where its script never runs (a school server's Content-Security-Policy,
// JavaScript switched off) the page shows a message instead of a dead form; the script, once it
// runs, takes that message away and shows the form. A policy may still refuse WebAssembly: then the
// failed start is said to be the server's rule, not a fault of the page.

const policyViolations = [];

/** Takes the message for a blocked script away, shows the form and notes what a policy refuses. */
export function scriptStarted() {
  document.getElementById('blocked')?.remove();
  document.getElementById('form').hidden = false;
  document.addEventListener('securitypolicyviolation', (event) => policyViolations.push(event));
}

/** True when the start failed because a server's policy refused to run the core. */
export function refusedByPolicy(error) {
  const refused = policyViolations.some((v) => v.blockedURI === 'wasm-eval' || v.effectiveDirective.startsWith('script-src'));
  return refused || /Content.Security.Policy|wasm-unsafe-eval|\bCSP\b/i.test(String(error && error.message || error));
}
