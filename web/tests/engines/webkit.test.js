import {launchWebKit} from "./webkit.js";
import {engineSuites} from "./engine-suites.js";

engineSuites("WebKit", launchWebKit);
