/*
 * Logs the exception that ended a generator's body, rethrowing it to learn its type; the MoveNext
 * that hit it then returns false.
 */
#include "platform/routines/Generator.h"

#include "platform/core/Log.h"

namespace platform::detail {

void ReportGeneratorException(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Error(Str("[Routine] sequence ended by an exception: ", e.what()));
    } catch (...) {
        Log::Error("[Routine] sequence ended by an unknown exception");
    }
}

}  // namespace platform::detail
