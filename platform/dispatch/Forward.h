/*
 * Forward declarations of the dispatch types, for headers that need only their names.
 */
#pragma once

namespace dispatch {

class DispatchGroup;
class DisplayLink;
class Queue;
class RunLoop;
class RunLoopBackend;
class SerialQueue;
class TestDriver;
class Timer;
class WorkItem;

} // namespace dispatch
