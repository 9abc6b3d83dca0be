/*
 * Declares the observation types by name, for headers that only refer to them.
 */
#pragma once

namespace observation {

class Animation;
class ObservableObject;
class Subscription;
class Transaction;
template <typename... Args>
class Signal;
template <typename T>
class Published;

} // namespace observation
