// The browser as the page's form sees it (PageBrowser in web/page_form.h): a clock,
// the captions and the error report of the page's script, and the turn that the run
// loop gives the browser.
mergeInto(LibraryManager.library, {
  BrowserNow: function () { return performance.now(); },

  BrowserSetCaption: function (control, caption) {
    Module.orvanePage.setCaption(UTF8ToString(control), UTF8ToString(caption));
  },

  BrowserShowErrorReport: function (title, message, explanation) {
    Module.orvanePage.showErrorReport(UTF8ToString(title), UTF8ToString(message),
      UTF8ToString(explanation));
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
