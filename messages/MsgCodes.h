// The codes of the messages the programs report, named for what they say. The texts are
// in the message table messages/Pelnor.utf8.msg; a test checks that every code here has
// its text there.
#pragma once

namespace korvat {

// Data file not found.
inline constexpr int kMsgDataFileNotFound = 2;
// Cannot create the compiled description file.
inline constexpr int kMsgCannotCreateCompiled = 3;
// Cannot open the dictionary file.
inline constexpr int kMsgCannotOpenDictionary = 6;
// Cannot open the text of a table description.
inline constexpr int kMsgCannotOpenDescription = 8;
// Cannot open or read the compiled description file.
inline constexpr int kMsgCannotReadCompiled = 9;
// The folder does not exist.
inline constexpr int kMsgFolderMissing = 13;
// No file name given (key FileName).
inline constexpr int kMsgNoFileName = 17;
// Not enough memory for the file name dictionary.
inline constexpr int kMsgNoMemoryForDictionary = 19;
// A required parameter is not given in the file.
inline constexpr int kMsgParamMissing = 150;
// The map description has no such section.
inline constexpr int kMsgMapSectionMissing = 151;
// The section list must begin with [PATH] and [COM].
inline constexpr int kMsgSectionListHead = 152;
// More than one "$" in the file name pattern.
inline constexpr int kMsgPictTwoDollars = 260;
// Only n, t, w may follow "$" in the file name pattern.
inline constexpr int kMsgPictBadDollarLetter = 261;
// A letter of the file name pattern is not in the key pattern (or its length differs).
inline constexpr int kMsgPictLetterNotInKey = 262;
// The key is not in the dictionary.
inline constexpr int kMsgKeyNotInDictionary = 263;
// Position letters in the file name pattern without a key pattern.
inline constexpr int kMsgPictLettersWithoutKey = 264;
// No file name pattern given.
inline constexpr int kMsgPictMissing = 265;
// No dictionary file given for a pattern with a dictionary.
inline constexpr int kMsgDictionaryFileMissing = 266;
// The system's name: the title of the message boxes.
inline constexpr int kMsgProgramTitle = 2000;
// "OK": the message box's button.
inline constexpr int kMsgOk = 2001;
// File or folder not found.
inline constexpr int kMsgFileOrFolderNotFound = 2002;
// The interface language asked for is not known: the texts stay Russian.
inline constexpr int kMsgUnknownLanguage = 2003;
// File not found.
inline constexpr int kMsgFileNotFound = 2102;
// No object chosen.
inline constexpr int kMsgNoObjectChosen = 2301;
// The calendar period is wrong.
inline constexpr int kMsgPeriodInvalid = 2305;
// The range of years is wrong.
inline constexpr int kMsgYearsInvalid = 2306;
// The region is wrong (latitudes and longitudes: all four or none).
inline constexpr int kMsgRegionInvalid = 2307;
// Cannot make the picture of the map's tiles.
inline constexpr int kMsgMapMosaicFailed = 2330;
// The map picture could not be built.
inline constexpr int kMsgMapPictureFailed = 2331;
// Wrong colour scale description.
inline constexpr int kMsgColourScaleInvalid = 2332;
// Error in the record condition.
inline constexpr int kMsgRecordConditionInvalid = 2333;
// Field not found in the table.
inline constexpr int kMsgFieldNotFound = 2334;
// Error in the description of a map layer.
inline constexpr int kMsgLayerDescriptionInvalid = 2335;
// Error reading a map layer.
inline constexpr int kMsgLayerReadFailed = 2336;
// No object key length or time key pattern given.
inline constexpr int kMsgKeyLengthMissing = 2337;
// Cannot prepare the data file name pattern.
inline constexpr int kMsgDataNamePictFailed = 2338;
// Neither file name patterns nor a key correspondence file (PATHKEYFN).
inline constexpr int kMsgNoDataNameSource = 2339;
// No catalogue family given (FAMCAT).
inline constexpr int kMsgCatalogFamilyMissing = 2340;
// No source of object coordinates for the section's map.
inline constexpr int kMsgNoCoordSource = 2341;
// Two sources of object coordinates for the section's map (COORDTAB and SHAPECAT).
inline constexpr int kMsgTwoCoordSources = 2342;
// Highlight a table in the list of chosen tables.
inline constexpr int kMsgHighlightTable = 2350;
// No table chosen.
inline constexpr int kMsgNoTableChosen = 2351;
// Sections without data were left out.
inline constexpr int kMsgSectionsDropped = 2352;
// The section list file has no table section.
inline constexpr int kMsgNoTableSections = 2354;
// The lines of the data file differ in length.
inline constexpr int kMsgLinesUneven = 2355;
// The data check is over: number of files with faults.
inline constexpr int kMsgDataCheckDone = 2356;
// Tables whose unit fits neither axis are not shown.
inline constexpr int kMsgTablesNotShownUnit = 2357;
// At most five tables may be chosen.
inline constexpr int kMsgAtMostFiveTables = 2358;
// The table has no lines.
inline constexpr int kMsgTableEmpty = 2359;
// The number of navigation levels (LEVELS) must be 0 to 5.
inline constexpr int kMsgLevelsOutOfRange = 2360;
// The dBASE file is damaged or cannot be read.
inline constexpr int kMsgDbfUnreadable = 2361;
// The coordinate table's size is not a multiple of its record size.
inline constexpr int kMsgCoordTabSize = 2362;
// A raster map tile is damaged or missing and is not shown.
inline constexpr int kMsgTileNotShown = 2363;
// A parameter in the file has a wrong value.
inline constexpr int kMsgParamInvalid = 2364;
// The table cannot be chosen in this section.
inline constexpr int kMsgTableNotInSection = 2370;
// Cannot read the file (with the reason).
inline constexpr int kMsgCannotRead = 2375;
// The database section is not listed in the configuration file.
inline constexpr int kMsgSectionNotListed = 2376;
// Cannot write the file.
inline constexpr int kMsgCannotWrite = 2380;
// The result file is a file of the section: not written.
inline constexpr int kMsgResultIsSectionFile = 2381;
// Not enough memory.
inline constexpr int kMsgNoMemory = 2382;
// The file cannot be read (not a regular file, or too large).
inline constexpr int kMsgNotRegularFile = 2383;
// The result file is a file being read: not written.
inline constexpr int kMsgResultIsReadFile = 2384;
// The file changed while it was read: nothing selected from it.
inline constexpr int kMsgFileChanged = 2400;
// A row condition is not recognised.
inline constexpr int kMsgRowConditionInvalid = 2410;
// Too many row conditions.
inline constexpr int kMsgTooManyConditions = 2411;
// The link of a column's conditions must be &, | or ;.
inline constexpr int kMsgConditionLinkInvalid = 2412;
// A station's coordinate is not a number.
inline constexpr int kMsgStationCoordNotNumber = 2420;
// The file exists: replace it?
inline constexpr int kMsgFileExistsReplace = 2430;
// Several tables go to one file: number the file names?
inline constexpr int kMsgTablesInOneFile = 2431;
// Cannot write the file (with the reason).
inline constexpr int kMsgCannotWriteReason = 2432;
// The folder name cannot be written in Windows-1251.
inline constexpr int kMsgFolderNotCp1251 = 2433;
// No file name given for a table.
inline constexpr int kMsgNoFileNameForTable = 2434;
// The folder to save into was not found.
inline constexpr int kMsgSaveFolderMissing = 2435;
// Results not saved: a table was not written; the folder's files are as before.
inline constexpr int kMsgResultsNotSaved = 2436;
// Rows without a station position, written with empty geometry.
inline constexpr int kMsgRowsWithoutPosition = 2438;
// Values that are not numbers were written empty.
inline constexpr int kMsgValuesNotNumbers = 2439;
// A field's value is not an integer.
inline constexpr int kMsgNotInteger = 2440;
// A shape is not shown.
inline constexpr int kMsgShapeNotShown = 2441;
// A table's header is taller than the printed page.
inline constexpr int kMsgHeadTallerThanPage = 2450;
// Printing not started: the print device is not available.
inline constexpr int kMsgNoPrintDevice = 2451;
// The picture was not written to the file.
inline constexpr int kMsgPictureNotWritten = 2460;
// A value is not a number and is not drawn.
inline constexpr int kMsgValueNotDrawn = 2462;
// The completeness diagram's parameters must be two integers.
inline constexpr int kMsgFulGapParamInvalid = 2470;
// The periods table has no GodB, MesB, GodE, MesE columns in a row.
inline constexpr int kMsgFulGapNoPeriodColumns = 2471;
// The completeness diagram is empty: no period in the years asked.
inline constexpr int kMsgFulGapNoPeriods = 2472;
// The completeness diagram is too large: only some rows shown.
inline constexpr int kMsgFulGapTooLarge = 2473;
// The gaps table took no part in the selection or has no God column.
inline constexpr int kMsgFulGapNoGapTable = 2474;
// The picture is too large and was saved in part.
inline constexpr int kMsgPictureCut = 2475;
// The first year of the interval is after the last.
inline constexpr int kMsgFirstYearAfterLast = 2476;
// A table is wider than the printed page.
inline constexpr int kMsgTableWiderThanPage = 3003;
// FAMILY: an item in brackets is not allowed.
inline constexpr int kMsgDdlBadFamilyItem = 4002;
// A keyword was expected.
inline constexpr int kMsgDdlKeywordExpected = 4003;
// Unknown keyword: reading stops.
inline constexpr int kMsgDdlUnknownKeyword = 4005;
// Unknown record name.
inline constexpr int kMsgDdlUnknownRecord = 4008;
// Unexpected separator.
inline constexpr int kMsgDdlUnexpectedSeparator = 4009;
// A statement is not allowed here.
inline constexpr int kMsgDdlBadStatement = 4010;
// A keyword in place of a parameter (";" left out?).
inline constexpr int kMsgDdlKeywordForParam = 4011;
// The name after END is not the group's.
inline constexpr int kMsgDdlEndNameMismatch = 4012;
// CHA without a reference: the last MIT taken.
inline constexpr int kMsgDdlChaWithoutRef = 4015;
// A number as a statement's argument.
inline constexpr int kMsgDdlNumberArgument = 4016;
// Unknown kind of key.
inline constexpr int kMsgDdlUnknownKeyKind = 4017;
// A conversion without a list name.
inline constexpr int kMsgDdlConversionWithoutList = 4018;
// "(" expected after a word.
inline constexpr int kMsgDdlParenExpected = 4019;
// The table description has no record.
inline constexpr int kMsgDdlNoRecords = 4020;
// The table description does not fit the compiled file.
inline constexpr int kMsgDdlTooLarge = 4021;
// A number is out of its range.
inline constexpr int kMsgDdlNumberOutOfRange = 4022;
// An offset is beyond the description.
inline constexpr int kMsgDdlOffsetOutOfRange = 4023;

}  // namespace korvat
