/*
 * Loads the C maths library at run time and calls a function from it, then provokes a missing
 * library and a missing function. Errors are counted in the captured log, so each test clears it
 * first. The second argument of Open supplies the closing words of the error message.
 */
#include "App/SharedLibrary.h"

#include <gtest/gtest.h>

#include "App/Debug.h"

namespace {

using Engine::Debug;
using Engine::LogLevel;
using Engine::SharedLibrary;

TEST(SharedLibraryTest, BindsTheFunctionsOfALibraryByItsRunTimeName) {
  Debug::ClearCaptured();
  auto libm = SharedLibrary::Open("libm.so.6", "no maths");
  ASSERT_TRUE(libm);
  double (*cosine)(double) = nullptr;
  EXPECT_TRUE(libm->Bind(cosine, "cos"));
  ASSERT_TRUE(cosine);
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
  EXPECT_EQ(Debug::CountLogged(LogLevel::Error), 0u);
}

TEST(SharedLibraryTest, AMissingLibraryOrFunctionIsOneErrorNamingItAndWhatGoesWithoutIt) {
  Debug::ClearCaptured();
  EXPECT_FALSE(SharedLibrary::Open("libinkdojo-absent.so.9", "the absent feature is off"));
  ASSERT_EQ(Debug::CountLogged(LogLevel::Error), 1u);
  // The text between the brackets is left open; only the start and the end are compared.
  const std::string& message = Debug::Captured().back().message;
  EXPECT_TRUE(message.starts_with("Library libinkdojo-absent.so.9 could not be loaded (")) << message;
  EXPECT_TRUE(message.ends_with("); the absent feature is off")) << message;

  // A library the program can do without is not worth a line.
  EXPECT_FALSE(SharedLibrary::Open("libinkdojo-absent.so.9", {}));
  EXPECT_EQ(Debug::CountLogged(LogLevel::Error), 1u);

  auto libm = SharedLibrary::Open("libm.so.6", "no maths");
  ASSERT_TRUE(libm);
  // A non-null start value shows that a failed Bind overwrites the pointer with null.
  void (*missing)() = reinterpret_cast<void (*)()>(1);
  EXPECT_FALSE(libm->Bind(missing, "inkdojo_no_such_function"));
  EXPECT_EQ(missing, nullptr);
  EXPECT_TRUE(
      Debug::HasLogged(LogLevel::Error, "Library libm.so.6 has no function inkdojo_no_such_function; no maths"));
}

}  // namespace
