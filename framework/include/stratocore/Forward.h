#pragma once

// Declarations of Stratocore's public types, for headers that only refer to them.
namespace stratocore {

class DataPersistor;
class Stratocore;
class WeatherData;
struct Constants;
struct DailyDatum;
struct WeatherResponse;
struct WeeklyDatum;
enum class InterfaceType;
enum class VYError;

} // namespace stratocore
