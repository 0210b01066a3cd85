// The browser as the page's window sees it (PageBrowser in web/page_window.h): a
// clock, the run button, the live region and the error report of the page's
// script, and the turn that the run loop gives the browser.
mergeInto(LibraryManager.library, {
  BrowserNow: function () { return performance.now(); },

  BrowserShowRunButton: function (caption, running) {
    Module.orvanePage.showRunButton(UTF8ToString(caption), running !== 0);
  },

  BrowserSpeak: function (sentence) {
    Module.orvanePage.speak(UTF8ToString(sentence));
  },

  BrowserShowErrorReport: function (title, message, explanation) {
    Module.orvanePage.showErrorReport(UTF8ToString(title), UTF8ToString(message),
      UTF8ToString(explanation));
  },

  BrowserShowControls: function (slider, profile, tube, source, multiplier) {
    Module.orvanePage.showControls(slider, profile !== 0, tube, source, multiplier);
  },

  // Unwinds the run loop to the browser, which rewinds it into this call when it
  // hands the turn back.
  BrowserGiveTurn__deps: ['$Asyncify'],
  BrowserGiveTurn: function (soon, delay) {
    return Asyncify.handleSleep(function (wakeUp) {
      Module.orvanePage.giveTurn(soon !== 0, delay, wakeUp);
    });
  },
});
