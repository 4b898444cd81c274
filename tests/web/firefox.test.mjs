// The steps every engine must pass (suite.mjs), in Firefox ESR under Xvfb.
import {engineSuite} from "./suite.mjs";

engineSuite("firefox");
