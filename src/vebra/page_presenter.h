// The lesson's accessible side in the page that holds the window, where the platform's own
// accessibility cannot look into the window (the browser, where Qt draws it into one canvas).
#pragma once

class TForm1;

// Shows in the page what the form's narrator tells a listener (each signal lit or dark, the
// counts, the run's state, and its announcements in a live region) and Start, Stop and the
// slider as the page's own controls, which act through the form's handlers. Where the platform's
// accessibility serves the window itself, does nothing. Called once, after the form is created.
void PresentInPage(TForm1& form);
