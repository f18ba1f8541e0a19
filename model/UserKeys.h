#pragma once

// The keys of the backend user record that every screen shares. Screens name a key only through
// these constants, so a typo cannot create a field nobody reads.
namespace UserKeys {

// The built-in user name, as queries name it.
inline constexpr char username[] = "username";
inline constexpr char firstName[] = "firstName";
inline constexpr char lastName[] = "lastName";
// Every class title the student is enrolled in.
inline constexpr char currentClasses[] = "currentClasses";
// Parallel lists of equal length: the status at entry i belongs to the class at entry i.
inline constexpr char activeClasses[] = "activeClasses";
inline constexpr char statuses[] = "statuses";
inline constexpr char locationName[] = "locationName";
// Always written together, from one position.
inline constexpr char latitude[] = "latitude";
inline constexpr char longitude[] = "longitude";
inline constexpr char hasPreviouslyActivated[] = "hasPreviouslyActivated";
// A stored file named profilePictureFileName.
inline constexpr char profilePicture[] = "profilePicture";
inline constexpr char profilePictureFileName[] = "image.png";

} // namespace UserKeys
