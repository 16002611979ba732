import {launchFirefox} from "./firefox.js";
import {engineSuites} from "./engine-suites.js";

engineSuites("Firefox", launchFirefox, {refusesRequests: true});
