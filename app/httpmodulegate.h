// Holds the loading of the HTTP module until the main window has been drawn
// once (see HttpClient::holdModule).
#pragma once

class QWidget;

// Call before the window starts its first requests; the hold ends at the
// window's first paint, or after a second if it is not shown (started
// minimised to the tray).
void holdHttpModuleUntilPainted(QWidget *window);
