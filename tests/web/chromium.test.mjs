// The steps every engine must pass (suite.mjs), in Chromium.
import {engineSuite} from "./suite.mjs";

engineSuite("chromium");
