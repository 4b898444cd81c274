// The steps every engine must pass (suite.mjs), in WebKitGTK's MiniBrowser under Xvfb.
import {engineSuite} from "./suite.mjs";

engineSuite("webkit");
