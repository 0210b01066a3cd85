#pragma once
// The toolkit's event dispatch as far as the run needs it: a failure that leaves a
// handler is reported with its message and goes no further.

#include <exception>
#include <functional>
#include <string>
#include <vector>

struct ReportingDispatch {
  void Dispatch(const std::function<void()>& handler) {
    try {
      handler();
    } catch (const std::exception& failure) {
      reports.emplace_back(failure.what());
    }
  }

  std::vector<std::string> reports;
};
