#pragma once

#include <string>
#include <vector>

namespace vayuna {

/// The completion list as its handler sees it: the names it lists and how to replace them.
class HandlerDelegate {
public:
    virtual ~HandlerDelegate() = default;
    virtual const std::vector<std::string>& completionResults() const = 0;
    virtual void updateResults(std::vector<std::string> results) = 0;

protected:
    HandlerDelegate() = default;
};

} // namespace vayuna
