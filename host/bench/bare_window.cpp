// The start benchmark's reference: the least a WebKitGTK window takes to show a page, with the
// same window size and console echo as the app, and nothing else. Its page reports its first frame
// on the console, as the app's page reports its own.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;

// Two frames: the first callback runs before the first frame is drawn, the second after it.
constexpr const char* kPage = R"(<!doctype html>
<html lang="ru"><head><meta charset="utf-8"><title>bare</title></head>
<body><h1>Пустое окно</h1><p>Одна неподвижная страница.</p>
<script>
requestAnimationFrame(() => requestAnimationFrame(() => console.log('bare-first-frame')));
</script></body></html>)";

} // namespace

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    WebKitSettings* settings = webkit_settings_new();
    webkit_settings_set_enable_write_console_messages_to_stdout(settings, TRUE);
    GtkWidget* view = webkit_web_view_new_with_settings(settings);
    g_object_unref(settings);

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), kWidth, kHeight);
    gtk_container_add(GTK_CONTAINER(window), view);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), kPage, "about:blank");
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
