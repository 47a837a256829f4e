#pragma once
// Articles for parents. The article list (GetArticle, a MediaList row) makes
// one button per title; a button (ArtcileScr) stores its page address under
// "ArticleLink" and opens "WebArticl", whose page viewer (WebPageViewer)
// shows it in the web view with the way back. In its video mode the viewer
// shows a video's embed page (the video host, LUMO_EMBED_URL by default the
// content server: /embed/ID?rel=0). An article's video button
// (GetDataJsonArticle) fetches the article's video and opens "VideoPlayer".
#include <string>

#include "content/Records.h"
#include "engine/core/Object.h"
#include "media/common/MediaList.h"

namespace lumo {
class Button;
class Text;
class WebView;
}  // namespace lumo

namespace lumo::media {

class ArtcileScr final : public Component {
 public:
  std::string Title;
  Ref<Text> TilteTxt;
  std::string Url;
  int Number = 0;  // the article's number (its video item)
  Ref<Button> ThisBtn;
  void Awake() override;
  void Start() override;
  void ShowArticle();
  std::string typeName() const override { return "ArtcileScr"; }
};

class GetArticle final : public MediaList {
 public:
  GetArticle() : MediaList(kArticleList) {}
  std::string Articlelink;
  std::string titleString;
  // The page address of article i (from 0): the base, i + 1, ".html".
  static std::string PageAddress(const std::string& base, int i);

 protected:
  void Dress(GameObject* button, int i) override;
};

class GetDataJsonArticle final : public Component {
 public:
  content::DataList myDataList;
  std::string jsonURL;  // without the article number
  std::string _data0, _data1, _data2, _data3;
  Ref<Button> ThisB;
  void Awake() override;
  void Start() override;
  void GetDataStory();
  void LoadCarGame();
  std::string typeName() const override { return "GetDataJsonArticle"; }

 private:
  Task Query(std::string url);
  bool querying_ = false;
};

// The address of a video's embed page on the video host.
std::string EmbedAddress(const std::string& videoId);

class WebPageViewer final : public Component {
 public:
  enum class Mode { Video = 0, Article = 1 };
  Mode mode = Mode::Article;
  std::string address;     // what it opened
  Ref<WebView> webView;
  std::string backHtml;    // the back button's fragment
  void Awake() override;
  void Start() override;
  std::string typeName() const override { return "WebPageViewer"; }
};

}  // namespace lumo::media
