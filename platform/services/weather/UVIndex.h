#pragma once

namespace weather {

/// The ultraviolet index and the exposure category it falls in.
struct UVIndex {
    /// Exposure risk bands: low 0-2, moderate 3-5, high 6-7, very high 8-10, extreme 11 and above.
    enum class ExposureCategory { low, moderate, high, veryHigh, extreme };

    /// The index, a whole number from 0.
    int value = 0;
    /// The band `value` falls in.
    ExposureCategory category = ExposureCategory::low;

    /// The index for a service value: rounded to a whole number, negative or non-finite values as 0.
    static UVIndex fromValue(double value);

    friend bool operator==(const UVIndex&, const UVIndex&) = default;
};

} // namespace weather
