// Names and years the screens show. The maker and the chart licensor are this
// product's own (fictional) companies.
#pragma once

namespace smith {

inline constexpr const char* kProductName = "Calvera";
// The command that runs the tutorial; its messages on stderr begin with it.
inline constexpr const char* kProgramName = "smith-tutor";
inline constexpr const char* kProductYear = "1991";
inline constexpr const char* kMakerName = "Quillfeather Engineering";
inline constexpr const char* kNoticeOfRights = "Copyright (C) 1991 Quillfeather Engineering";

inline constexpr const char* kChartLicensorName = "Brindlewood Chart Forms, Inc.";
inline constexpr const char* kChartLicensorAddress = "27 Tamarack Road, Larkspur Falls, NJ 07991";
inline constexpr const char* kChartFormRenewalYear = "1986";

}  // namespace smith
