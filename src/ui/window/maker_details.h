// The maker's contact details and credits, shown on the about page and in the cooperation box.
// Kept here alone so that they change in one place.
#pragma once

namespace parvenel::ui {

inline constexpr char kMakerAuthor[] = "Parvenel Team";
inline constexpr char kMakerQq[] = "80012345";
inline constexpr char kMakerEmail[] = "team@example.org";
inline constexpr char kMakerShop1[] = "http://shop.example.com/parvenel";
inline constexpr char kMakerShop2[] = "http://store.example.net/parvenel";
inline constexpr char kMakerBlog[] = "http://blog.example.org/parvenel";
inline constexpr char kMakerCredits[] =
    "感谢所有试用并提出建议的朋友！\n本软件免费使用，欢迎转发给需要的人。";

}  // namespace parvenel::ui
