#pragma once

// Each runs one Qt Test class and returns its number of failures.
int runLocalizationTests(int argc, char** argv);
int runLanguagesTests(int argc, char** argv);
int runTextTablesTests(int argc, char** argv);
int runNumberTextTests(int argc, char** argv);
int runFixedNumberFormatTests(int argc, char** argv);

// Argument that makes the test program act as the child of the fatal-resource test.
constexpr const char* missingCatalogChildArgument = "--missing-catalog-child";
